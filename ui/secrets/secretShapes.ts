// Secrets known by their shape alone, with no name beside them: generated
// tokens (a vendor's "prefix_" or "prefix-" and random characters, long hex,
// base64 or base32 runs), and base64 whose decoded bytes are a key container
// or a "user:password" pair. Digests, identifiers and encoded images look
// random too; the look-alikes are told apart by their context and shape.
import { DIGEST_HEX_LENGTHS, looksRandom, readsAsGenerated, readsAsHashedName, readsAsWords, shannonEntropy } from "./valueShape";

/** Prefixes that name a digest or an identifier, not a credential. */
const DIGEST_PREFIXES = new Set([
  "sha1", "sha224", "sha256", "sha384", "sha512", "md5", "blake2b", "blake3", "commit", "rev", "hash", "digest",
  "etag", "git", "integrity", "checksum", "uuid", "guid", "build", "chunk", "cache", "id", "node", "module",
]);
/** What stands before an encoded digest or file: "sha512-", "sha256:", go.sum's "h1:", a data URI's "base64,". */
export const DIGEST_CONTEXT = /(?:sha(?:1|224|256|384|512)|md5|h1)[-:=~]$|base64,$|integrity[\s"':=]*$|ENC\[AES256_GCM,[^\]]*:$/i;
const UUID = /[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}/i;
const HEX = /^[0-9a-fA-F]+$/;
const BASE32 = /^[A-Z2-7]+$/;
/** A file name with a content hash: "main-3f2a9b1c8d.js". */
const FILE_EXTENSION_AFTER = /^\.[A-Za-z][A-Za-z0-9]{0,9}\b/;

function hasMixedClasses(text: string): boolean {
  return /[0-9]/.test(text) && /[A-Z]/.test(text) && /[a-z]/.test(text);
}

/** Whether a path-like run ("src/components/Button2/index") is a path rather than base64. */
function readsAsPath(token: string): boolean {
  const segments = token.split("/");
  return segments.length >= 3 && token.length / segments.length < 12;
}

/** Base64 whose bytes open an X.509 certificate: SEQUENCE, SEQUENCE, then the explicit version tag. */
export function opensCertificate(base64: string): boolean {
  const bytes = decodeBase64(base64.slice(0, 16));
  if (bytes === null || bytes[0] !== 0x30) return false;
  const tbs = derHeaderLength(bytes, 0);
  // A version 3 certificate opens its body with the version tag, a version 1 one with the serial number.
  const first = bytes[tbs + derHeaderLength(bytes, tbs)];
  return tbs > 0 && bytes[tbs] === 0x30 && (first === 0xa0 || first === 0x02);
}

/**
 * An SSH public key's base64 (authorized_keys, known_hosts, a .pub file): a
 * length-prefixed algorithm name, "ssh-rsa", "ssh-ed25519", "ecdsa-sha2-…",
 * "sk-…". A public key is no secret.
 */
function isPublicKeyBlob(base64: string): boolean {
  const bytes = decodeBase64(base64.slice(0, 32));
  if (bytes === null || bytes.length < 8 || bytes[0] !== 0 || bytes[1] !== 0 || bytes[2] !== 0) return false;
  const name = String.fromCharCode(...bytes.subarray(4, 4 + Math.min(bytes[3], bytes.length - 4)));
  return /^(?:ssh-|ecdsa-|sk-|rsa-sha2-|x509v3-)/.test(name);
}

/**
 * Base64 whose bytes open a public key (SubjectPublicKeyInfo): SEQUENCE,
 * SEQUENCE, then an algorithm that is not password-based encryption, as an
 * encrypted private key's would be.
 */
function opensPublicKey(base64: string): boolean {
  const bytes = decodeBase64(base64.slice(0, 32));
  if (bytes === null || bytes[0] !== 0x30) return false;
  const inner = derHeaderLength(bytes, 0);
  if (inner === 0 || bytes[inner] !== 0x30) return false;
  const algorithm = inner + derHeaderLength(bytes, inner);
  return bytes[algorithm] === 0x06 && !isEncryptionAlgorithm(bytes, algorithm + 2);
}

/** Base64 of a PEM file that holds no private key: a certificate, a public key, a certificate request. */
function decodesToPublicPem(base64: string): boolean {
  if (!base64.startsWith("LS0tLS1CRUdJTi")) return false;
  const bytes = decodeBase64(base64.slice(0, 80));
  return bytes !== null && /^-----BEGIN (?![A-Z0-9 ]*PRIVATE)[A-Z0-9 ]+-----/.test(String.fromCharCode(...bytes));
}

/** The first bytes of files that travel as base64 and hold no secret: images, fonts, archives, documents. */
const FILE_MAGIC = [
  [0x89, 0x50, 0x4e, 0x47], // PNG
  [0xff, 0xd8, 0xff], // JPEG
  [0x47, 0x49, 0x46, 0x38], // GIF
  [0x52, 0x49, 0x46, 0x46], // RIFF: WebP, WAV
  [0x77, 0x4f, 0x46, 0x46], // WOFF
  [0x77, 0x4f, 0x46, 0x32], // WOFF2
  [0x4f, 0x54, 0x54, 0x4f], // OpenType
  [0x00, 0x01, 0x00, 0x00, 0x00], // TrueType
  [0x00, 0x00, 0x01, 0x00], // ICO
  [0x25, 0x50, 0x44, 0x46], // PDF
  [0x50, 0x4b, 0x03, 0x04], // ZIP
  [0x1f, 0x8b], // gzip
];

function opensKnownFile(bytes: Uint8Array): boolean {
  return FILE_MAGIC.some((magic) => magic.every((b, i) => bytes[i] === b));
}

/** How much of a base64 value's decoded text is read for the secrets it holds. */
const MAX_DECODED_TEXT = 256 * 1024;

/** The text a base64 value decodes to, or null when its bytes are no text (a key, a random value, a file). */
function decodedText(base64: string): string | null {
  const head = decodeBase64(base64.slice(0, 64));
  if (head === null || !isPrintable(head)) return null;
  const bytes = decodeBase64(base64.slice(0, Math.ceil((MAX_DECODED_TEXT * 4) / 3)));
  if (bytes === null || !isPrintable(bytes)) return null;
  let text = "";
  for (let i = 0; i < bytes.length; i += 8192) text += String.fromCharCode(...bytes.subarray(i, i + 8192));
  return text;
}

function isPrintable(bytes: Uint8Array): boolean {
  for (let i = 0; i < bytes.length; i += 1) {
    const b = bytes[i];
    if (b < 0x20 ? b !== 0x09 && b !== 0x0a && b !== 0x0d : b > 0x7e) return false;
  }
  return true;
}

/** Scans text a base64 value decodes to with every rule; the scanner sets it, as it knows the rules. */
let decodedTextHoldsSecret: (text: string) => boolean = () => false;

export function scanDecodedTextWith(scan: (text: string) => boolean): void {
  decodedTextHoldsSecret = scan;
}

/** A name that says its value identifies something: "node_id", "commitSha", "etag". */
const IDENTIFIER_CONTEXT = /(?:^|[^\w])[\w-]*(?:_id|Id|ID|_ids|^id|\bid|guid|uuid|sha|hash|etag|digest|checksum|revision|commit)["']?\s*[:=]\s*["']?$|(?:^|[^\w])(?:public|pub)[\w-]*["']?\s*[:=]\s*["']?$/i;
/** An anti-forgery token's name: a form's token against cross-site requests, which guards no account. */
const ANTI_FORGERY_CONTEXT = /(?:csrf|xsrf|authenticity|antiforgery|requestverification)[\w-]*["']?(?:\s+value)?\s*[:=]\s*["']?$/i;
/** Inside a URL, before its query: a path, not a value. */
const IN_URL_PATH = /[a-z][a-z0-9+.-]*:\/\/[^\s"'<>?#]*$/i;

/** A piece of a path or an expression as people write it: lower-case words, a constant, words run together, a number, an offset ("0x3ba"). */
const isWrittenPiece = (piece: string) =>
  piece === "" || /^[a-z][a-z0-9]*(?:[_.-][a-z0-9]+)*$/.test(piece) || /^[A-Z][a-z]+\d*$/.test(piece) || /^0x[0-9a-fA-F]+$/.test(piece) || /^[A-Z][A-Z0-9]*(?:_[A-Za-z0-9]+)*$/.test(piece) || /^\d+$/.test(piece) || readsAsWords(piece) || /^[A-Za-z]{1,3}$/.test(piece);

/** A piece of twenty characters or more that mixes digits and both cases at random: a key in a URL's path. */
const randomPiece = (piece: string) => piece.length >= 20 && hasMixedClasses(piece) && readsAsGenerated(piece) && shannonEntropy(piece) >= 3.8;

/** Words and a hex id joined by "-" or "_" ("Release-Notes-1bc826ecc0994dd8915be97fc3489cde"), or the id alone. */
function readsAsIdPiece(piece: string): boolean {
  const parts = piece.split(/[_-]+/);
  const isId = (part: string) => part.length >= 16 && HEX.test(part);
  return parts.some(isId) && parts.every((part) => isId(part) || /^(?:[A-Z]?[a-z]+|[A-Z]{1,5})$/.test(part));
}

/**
 * A path in a URL, or names joined by "/" or "+" ("download/solaris11-64/jq",
 * "exponent+DECIMAL128_Bias"): a token only where one of its pieces is random on its own.
 */
function readsAsJoinedPieces(token: string, before: string): boolean {
  const pieces = token.split(/[/+]/);
  if (pieces.length < 2 && !IN_URL_PATH.test(before)) return false;
  const inUrl = IN_URL_PATH.test(before);
  const objects = fannedOutObjects(pieces);
  // Each piece is judged alone, as a token standing by itself would be; in a URL's path a hex run is a page's or an object's id.
  if (pieces.some((piece, i) => !objects.has(i) && piece.length >= 16 && !(inUrl && readsAsIdPiece(piece)) && (isRandomToken(piece, "", "") || randomPiece(piece)))) return false;
  return inUrl || pieces.every((piece, i) => objects.has(i) || isWrittenPiece(piece));
}

/**
 * The pieces of a path that name an object a store keeps by its digest, fanned
 * out by the digest's first two characters ("objects/8b/137891…", git's and
 * many caches' layout): the folder and the rest make a digest of a known length.
 */
function fannedOutObjects(pieces: readonly string[]): Set<number> {
  const objects = new Set<number>();
  for (let i = 1; i < pieces.length; i += 1)
    if (/^[0-9a-f]{2}$/.test(pieces[i - 1]) && /^[0-9a-f]+$/.test(pieces[i]) && DIGEST_HEX_LENGTHS.has(pieces[i].length + 2)) objects.add(i - 1).add(i);
  return objects;
}

/** A hunk header's copy of a line, which git cuts short: its last run may be a digest's first characters. */
const HUNK_CONTEXT = /^@@ -\d+(?:,\d+)? \+\d+(?:,\d+)? @@ /;

/** Whether a run of token characters, standing alone, is a generated credential. */
export function isRandomToken(token: string, before: string, after: string): boolean {
  if (after === "" && HEX.test(token) && HUNK_CONTEXT.test(before)) return false;
  if (DIGEST_CONTEXT.test(before) || IDENTIFIER_CONTEXT.test(before) || ANTI_FORGERY_CONTEXT.test(before) || FILE_EXTENSION_AFTER.test(after) || UUID.test(token)) return false;
  if (readsAsJoinedPieces(token, before)) return false;
  const bare = token.replace(/=+$/, "");
  const prefixed = /^([A-Za-z][A-Za-z0-9]{0,11})[_-]/.exec(bare);
  if (prefixed && DIGEST_PREFIXES.has(prefixed[1].toLowerCase())) return false;
  if (isPublicKeyBlob(bare) || decodesToPublicPem(bare)) return false;
  if (/[_-]/.test(bare)) {
    // A vendor prefix, or words joined by "_" or "-": a generated part makes it a token.
    if (readsAsHashedName(bare)) return false;
    // A run of lower-case letters with a digit at most is words run together ("defaultignorablecodepoint0");
    // base64 of plain text ("…-YmVkcm9jay5hbWF6b25hd3M") is a name written in base64.
    const generatedPart = (part: string) => looksRandom(part, 16) && (/\d.*\d/.test(part) || (/[A-Z]/.test(part) && /[a-z]/.test(part))) && decodedText(part) === null;
    if (bare.split(/[_-]+/).some(generatedPart)) return true;
    const plain = bare
      .split(/[_-]+/)
      .filter((part) => part.length < 16 || decodedText(part) === null)
      .join("-");
    return plain.length >= 32 && hasMixedClasses(plain) && shannonEntropy(plain) >= 4.6 && readsAsGenerated(plain);
  }
  if (readsAsPath(bare) || opensCertificate(bare) || opensPublicKey(bare) || !readsAsGenerated(bare)) return false;
  // Base64 of a text (a config file in a Kubernetes secret, a JSON key file) holds a secret when the text does.
  const text = bare.length >= 16 ? decodedText(token) : null;
  if (text !== null) return decodedTextHoldsSecret(text);
  const head = decodeBase64(bare.slice(0, 16));
  if (head !== null && opensKnownFile(head)) return false;
  if (HEX.test(bare)) return bare.length >= 32 && !DIGEST_HEX_LENGTHS.has(bare.length) && looksRandom(bare, 32);
  if (BASE32.test(bare)) return bare.length >= 32 && (bare.match(/[2-7]/g)?.length ?? 0) >= 4 && shannonEntropy(bare) >= 4;
  return bare.length >= 32 && hasMixedClasses(bare) && shannonEntropy(bare) >= 4.2;
}

/** A character atob refuses whatever stands around it: most texts a rule hands over are no base64, and a refusal is a thrown error. */
const NEVER_BASE64 = /[^A-Za-z0-9+/=\t\n\f\r ]/;

export function decodeBase64(text: string): Uint8Array | null {
  const usable = text.replace(/=+$/, "");
  if (usable.length < 8) return null;
  const whole = usable.slice(0, usable.length - (usable.length % 4));
  if (NEVER_BASE64.test(whole)) return null;
  try {
    const binary = atob(whole);
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; i += 1) bytes[i] = binary.charCodeAt(i);
    return bytes;
  } catch {
    return null;
  }
}

/** The length of a DER header (tag and length) at `at`, or 0 when the bytes hold none. */
function derHeaderLength(bytes: Uint8Array, at: number): number {
  if (at + 1 >= bytes.length) return 0;
  const first = bytes[at + 1];
  if (first < 0x80) return 2;
  const count = first & 0x7f;
  return count >= 1 && count <= 3 ? 2 + count : 0;
}

/** Object identifiers of password-based encryption: PBES2 and the PKCS #12 schemes. */
const ENCRYPTION_OID_PREFIXES = [
  [0x2a, 0x86, 0x48, 0x86, 0xf7, 0x0d, 0x01, 0x05],
  [0x2a, 0x86, 0x48, 0x86, 0xf7, 0x0d, 0x01, 0x0c],
];
const OPENSSH_MAGIC = "openssh-key-v1\0";

/**
 * Whether the bytes begin a private key container: a PKCS #1, SEC 1 or PKCS #8
 * key (a SEQUENCE opening with version 0 or 1), a PKCS #12 file (version 3),
 * an encrypted PKCS #8 key (a SEQUENCE whose algorithm is password-based
 * encryption), or an OpenSSH key. A certificate or a public key is none of these.
 */
export function isKeyContainer(bytes: Uint8Array): boolean {
  if (bytes.length >= OPENSSH_MAGIC.length && String.fromCharCode(...bytes.subarray(0, OPENSSH_MAGIC.length)) === OPENSSH_MAGIC)
    return true;
  if (bytes[0] !== 0x30) return false;
  const inner = derHeaderLength(bytes, 0);
  if (inner === 0) return false;
  // INTEGER 0, 1 or 3: the version of a private key or of a PKCS #12 file.
  if (bytes[inner] === 0x02 && bytes[inner + 1] === 0x01 && [0, 1, 3].includes(bytes[inner + 2])) return true;
  if (bytes[inner] !== 0x30) return false;
  const algorithm = inner + derHeaderLength(bytes, inner);
  if (bytes[algorithm] !== 0x06) return false;
  return isEncryptionAlgorithm(bytes, algorithm + 2);
}

function isEncryptionAlgorithm(bytes: Uint8Array, oid: number): boolean {
  return ENCRYPTION_OID_PREFIXES.some((prefix) => prefix.every((b, i) => bytes[oid + i] === b));
}

/** Base64 of the longest "user:password" pair read: 64 characters of name and 192 of password. */
export const MAX_USER_PASSWORD_BASE64 = 344;
/** A user's name as services spell it ("deploy", "ci@acme.io", "CORP\\svc"), then ":" and the password. */
export const USER_PASSWORD = /^[\w.@+%\\-]{1,64}:[\x21-\x7e][\x20-\x7e]{2,}$/;
