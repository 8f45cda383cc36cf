import { secretKind } from "../secretKind";
import { shape } from "../vendorShape";

export default secretKind(
  shape("facebook-access-token", "Facebook Access Token", `\\bEAA[MC][A-Za-z0-9]{100,}`, ["eaam", "eaac"]),
  {
    found: ["SE" + "RVICE_VALUE=EAACURxm4W4mOJDmkEihCejVzraLMrw2j1JGFOSqtrEsVALO7aQEGbTmPWUNoNWPC6hroU7K0bgs5RIkyZeeKWYKd2Sq4MTPSPflrdx6xGuiQ1wHMBOfFaW6Sqlu"],
    notFound: ["SE" + "RVICE_VALUE=EAACxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"],
  },
);
