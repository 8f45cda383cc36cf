import { secretKind } from "../secretKind";
import { shape } from "../vendorShape";

export default secretKind(
  shape("atlassian-api-token", "Atlassian API Token", `\\bATATT3[A-Za-z0-9_=-]{186}`, ["atatt3"]),
  {
    found: ["SE" + "RVICE_VALUE=ATATT3URxm4W4mOJDmkEihCejVzraLMrw2j1JGFOSqtrEsVALO7aQEGbTmPWUNoNWPC6hroU7K0bgs5RIkyZeeKWYKd2Sq4MTPSPflrdx6xGuiQ1wHMBOfFaW6SqluNPwOfzEyACVcdWvwZ9p4XkSvAsK7Qsdkj6dzNbwfs8yOzefjuf0aX1SUXY0ca1AbdE"],
    notFound: ["SE" + "RVICE_VALUE=ATATxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"],
  },
);
