import { secretKind } from "../secretKind";
import { END, shape } from "../vendorShape";

export default secretKind(
  // Slack's legacy shapes: a user's or a workspace's token of four numbered parts, a workspace app's, a bot's.
  shape(
    "slack-legacy-token",
    "Slack Token",
    `\\bxox(?:[os]-\\d+-\\d+-\\d+-[a-fA-F\\d]+|[ar]-(?:\\d-)?[0-9a-zA-Z]{8,48}|b-[0-9]{8,14}-[a-zA-Z0-9]{18,26}${END})`,
    ["xox"],
  ),
  {
    found: ["SE" + "RVICE_VALUE=xoxa-2-URxm4W4mOJDmkEihCejVzraLMrw2j1JGFOSqtrEs", "xo" + "xo-523423-234243-234233-e039d02840a0b9379c"],
    notFound: ["SE" + "RVICE_VALUE=xoxa-x-xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", "https://indieweb.org/images/3/35/2018-250-xoxo-indieweb-1.jpg", "xo" + "xb-12345-abcd234"],
  },
);
