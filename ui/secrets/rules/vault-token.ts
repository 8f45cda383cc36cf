import { secretKind } from "../secretKind";
import { shape } from "../vendorShape";

export default secretKind(
  shape("vault-token", "HashiCorp Vault Token", `\\bhv[sb]\\.[\\w-]{90,300}`, ["hvs.", "hvb."]),
  {
    found: ["SE" + "RVICE_VALUE=hvs.URxm4W4mOJDmkEihCejVzraLMrw2j1JGFOSqtrEsVALO7aQEGbTmPWUNoNWPC6hroU7K0bgs5RIkyZeeKWYKd2Sq4MTPSPflrdx6"],
    notFound: ["SE" + "RVICE_VALUE=hvs.xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"],
  },
);
