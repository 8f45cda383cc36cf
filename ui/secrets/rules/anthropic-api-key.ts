import { secretKind } from "../secretKind";
import { rule } from "../namedRuleParts";

/** The versions whose shape Anthropic documents: the version, ninety-three characters, then "AA". */
const VERSIONED = /^sk-ant-(?:api03|admin01)-/;
const VERSION_SHAPE = /^sk-ant-(?:api03|admin01)-[A-Za-z0-9_-]{93}AA$/;

export default secretKind(
  rule("anthropic-api-key", "Anthropic API Key", /(?<![A-Za-z0-9])sk-ant-[A-Za-z0-9_-]{20,}/g, "Anthropic (Claude) API Key", ["sk-ant-"], {
    // A key that names a documented version has that version's shape: a sample of another length is none.
    accept: (match) => !VERSIONED.test(match) || VERSION_SHAPE.test(match),
  }),
  {
    found: [
      "k=" + "sk-ant-api03outkgnigbxzqngssismw",
      "ANTHROPIC_API_KEY=" + "sk-ant-api03-" + "Rk2vN8qLp4Xz7Tb1Wc9Hd3Jf6Gm0Ys5Ae2Ku8Po4Li7Nq1Vx3Zr6Bt9Cy2Dw5Eh8Fj0Gk4Hm7In1Jo3Kp6Lq9Mr2Ns5Ot" + "AA",
    ],
    notFound: ["xs" + "k-ant-api03abc", "sk-ant-" + "api03-kcb9ejp3q-izkmp-YGIUGehakSScSK-xwmeser9ps4alo-iakv5hdig13edbhAA"],
  },
);
