import { secretKind } from "../secretKind";
import { isRandomToken } from "../secretShapes";

export default secretKind(
  {
    id: "high-entropy-token",
    name: "High-Entropy Token",
    regex: /(?<![A-Za-z0-9_+/=-])[A-Za-z0-9_+/-]{20,}={0,3}(?![A-Za-z0-9_+/=-])/g,
    description: "A generated token: a prefix with random characters, or a long hex, base64 or base32 run",
    hints: [],
    broad: true,
    accept: (match, parts) =>
      isRandomToken(match, parts.input.slice(Math.max(0, parts.index - 256), parts.index), parts.input.slice(parts.index + match.length)),
  },
  {
    found: ["va" + "lue: 7Gf2kLp9Qx4Rz8Wm3Nv6Bt1Hy5Jc0Ds2Ae7Ku4Po9Li"],
    notFound: ["in" + "tegrity: sha512-7Gf2kLp9Qx4Rz8Wm3Nv6Bt1Hy5Jc0Ds2Ae7Ku4Po9Li"],
  },
);
