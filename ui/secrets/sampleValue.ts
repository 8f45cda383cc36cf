// Values that stand for a secret without being one, whatever rule found them:
// a placeholder, a key a vendor publishes as its sample, a value its text
// marks as a sample, or one shown cut short or masked.
import { isPlaceholder } from "./valueShape";

/**
 * Keys vendors publish as samples in their documentation and SDKs: AWS's
 * documented key pair, the passwords of NuGet's nuget.config reference, and
 * the keys of Google's test projects that the Firebase Android SDK holds in
 * its sources.
 */
const PUBLISHED_SAMPLES = new Set([
  "AKIAIOSFODNN7EXAMPLE",
  "wJalrXUtnFEMI/K7MDENG/bPxRfiCYEXAMPLEKEY",
  "33f!!lloppa",
  "hal+9ooo_da!sY",
  "AIzaSyabcdefghijklmnopqrstuvwxyz1234567",
  "AIzaSyAnLA7NfeLquW1tJFpx_eQCxoX-oo6YyIs",
  "AIzaSyCkEhVjf3pduRDt6d1yKOMitrUEke8agEM",
  "AIzaSyDMAScliyLx7F0NPDEJi1QmyCgHIAODrlU",
  "AIzaSyD3asb-2pEZVqMkmL6M9N6nHZRR_znhrh0",
  "AIzayDNSXIbFmlXbIE6mCzDLQAqITYefhixbX4A",
  "AIzaSyAdOS2zB6NCsk1pCdZ4-P6GBdi_UUPwX7c",
  "AIzaSyASWm6HmTMdYWpgMnjRBjxcQ9CKctWmLd4",
  "AIzaSyANUvH9H9BsUccjsu2pCmEkOPjjaXeDQgY",
  "AIzaSyA5_iVawFQ8ABuTZNUdcwERLJv_a_p4wtM",
  "AIzaSyA4UrcGxgwQFTfaI3no3t7Lt1sjmdnP5sQ",
  "AIzaSyDSb51JiIcB6OJpwwMicseKRhhrOq1cS7g",
  "AIzaSyBF2RrAIm4a0mO64EShQfqfd2AFnzAvvuU",
  "AIzaSyBcE-OOIbhjyR83gm4r2MFCu4MJmprNXsw",
  "AIzaSyB8qGxt4ec15vitgn44duC5ucxaOi4FmqE",
  "AIzaSyA8vmApnrHNFE0bApF4hoZ11srVL_n0nvY",
]);

/**
 * A sample's own words: AWS ends its samples with "EXAMPLE" or "EXAMPLEKEY"
 * or fills them with it; documentation ends a made-up token with "…Here",
 * in words ("AccessTokenHere") or in capitals ("RANDOMSTRINGHERE").
 */
const SAMPLE_WORDS = /EXAMPLE(?:KEY)?$|(?:EXAMPLE){2}/;
/** The last part of a token ("xoxe.xoxp-1-…"), written as words ending in "Here". */
const SAMPLE_TAIL = /(?:^|[-_.])(?:(?:[A-Z][a-z]+)+Here|[A-Z]+HERE)$/;
const REDACTED = /\[redacted\]/i;
/** An ellipsis or a mask: a value shown cut short, or with the rest of it hidden. */
const CUT = "(?:\\.{3,}|…|\\*{4,}|#{4,})";
const CUT_AT_START = new RegExp(`^${CUT}`);
const CUT_AT_END = new RegExp(`${CUT}$`);
/** A token's characters, as what is left of a value cut short must be: a value of symbols ending "..." is a password. */
const TOKEN = /^[A-Za-z0-9_+/=-]{8,}$/;
/** Runs of one character: a sample typed by holding keys ("sgp_5555555dAAAAA7777777…"). */
const RUN = /([A-Za-z0-9])\1{4,}/g;

/** Two runs of one character or more that make half of a value. */
function typedByRuns(value: string): boolean {
  const runs = value.match(RUN) ?? [];
  return runs.length >= 2 && runs.reduce((sum, run) => sum + run.length, 0) * 2 >= value.length;
}

/** A token shown cut short: an ellipsis or a mask at its edge, or right before or after it on the line. */
function cutShort(value: string, before: string, after: string): boolean {
  const rest = value.replace(CUT_AT_START, "").replace(CUT_AT_END, "");
  if (rest !== value) return TOKEN.test(rest);
  return TOKEN.test(value) && (CUT_AT_END.test(before) || CUT_AT_START.test(after));
}

/** Whether a found value stands for a secret: `before` and `after` are the line's text around it. */
export function isSampleValue(value: string, before = "", after = ""): boolean {
  return (
    isPlaceholder(value) ||
    PUBLISHED_SAMPLES.has(value) ||
    SAMPLE_WORDS.test(value) ||
    SAMPLE_TAIL.test(value) ||
    REDACTED.test(value) ||
    typedByRuns(value) ||
    cutShort(value, before, after)
  );
}
