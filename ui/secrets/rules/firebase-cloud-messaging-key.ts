import { secretKind } from "../secretKind";
import { shape } from "../vendorShape";

export default secretKind(
  shape("firebase-cloud-messaging-key", "Firebase Cloud Messaging Server Key", `AAAA[A-Za-z0-9_-]{7}:APA91b[A-Za-z0-9_-]{134}`, [":apa91b"]),
  {
    found: ["SE" + "RVICE_VALUE=AAAAURxm4W4:APA91bURxm4W4mOJDmkEihCejVzraLMrw2j1JGFOSqtrEsVALO7aQEGbTmPWUNoNWPC6hroU7K0bgs5RIkyZeeKWYKd2Sq4MTPSPflrdx6xGuiQ1wHMBOfFaW6SqluNPwOfzEyACVcdW"],
    notFound: ["SE" + "RVICE_VALUE=AAAAURxm4W4:xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"],
  },
);
