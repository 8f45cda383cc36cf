// A pure judgment of a text, remembered for the texts read lately: the rules
// that match one line each ask it of the same name or value, so a line's
// second and later asks cost a look-up.

/** How many texts are remembered before the memory starts afresh: a few lines' names and values. */
const CAPACITY = 64;

/** `judge`, answering a text it was asked lately from memory; `judge` must depend on its text alone. */
export function rememberingRecent<T>(judge: (text: string) => T): (text: string) => T {
  const answers = new Map<string, T>();
  return (text) => {
    const known = answers.get(text);
    if (known !== undefined || answers.has(text)) return known as T;
    if (answers.size >= CAPACITY) answers.clear();
    const answer = judge(text);
    answers.set(text, answer);
    return answer;
  };
}
