// A set of literal texts found in one pass over a text, however many there
// are: an Aho-Corasick automaton over UTF-16 units. The scanner uses it to
// learn which rules' hints occur on a line, and redaction to replace every
// value in one pass instead of one pass per value.

export interface LiteralSet {
  /** Calls `onHit` for every occurrence of every literal, overlapping ones included, in order of their end. */
  forEachHit(text: string, onHit: (end: number, id: number) => void): void;
  /** The union of the spans of all occurrences, as sorted, disjoint [start, end) pairs. */
  coveredSpans(text: string): Array<[number, number]>;
}

interface Node {
  next: Map<number, number>;
  fail: number;
  /** Ids of the literals ending at this node. */
  out: number[];
  /** The nearest node along the failure chain that ends a literal, or -1. */
  outLink: number;
  depth: number;
}

/**
 * Builds the automaton. With `foldAscii` the text's ASCII letters are read in
 * lower case, so the literals must be given in lower case.
 */
export function literalSet(literals: readonly string[], foldAscii = false): LiteralSet {
  const nodes: Node[] = [{ next: new Map(), fail: 0, out: [], outLink: -1, depth: 0 }];
  const lengths = literals.map((l) => l.length);
  literals.forEach((literal, id) => {
    if (literal.length === 0) return;
    let state = 0;
    for (let i = 0; i < literal.length; i += 1) {
      const c = literal.charCodeAt(i);
      let to = nodes[state].next.get(c);
      if (to === undefined) {
        to = nodes.length;
        nodes.push({ next: new Map(), fail: 0, out: [], outLink: -1, depth: nodes[state].depth + 1 });
        nodes[state].next.set(c, to);
      }
      state = to;
    }
    nodes[state].out.push(id);
  });
  // Breadth first: a node's failure link is the longest proper suffix of its text that is in the trie.
  const queue: number[] = [];
  for (const child of nodes[0].next.values()) queue.push(child);
  for (let head = 0; head < queue.length; head += 1) {
    const parent = queue[head];
    for (const [c, child] of nodes[parent].next) {
      let f = nodes[parent].fail;
      while (f !== 0 && !nodes[f].next.has(c)) f = nodes[f].fail;
      const to = nodes[f].next.get(c);
      nodes[child].fail = to !== undefined && to !== child ? to : 0;
      const fail = nodes[nodes[child].fail];
      nodes[child].outLink = fail.out.length > 0 ? nodes[child].fail : fail.outLink;
      queue.push(child);
    }
  }

  const longest = new Int32Array(nodes.length);
  nodes.forEach((node, i) => {
    for (const id of node.out) longest[i] = Math.max(longest[i], lengths[id]);
  });

  // Dense transitions for ASCII, the common case, each worked out the first time a text takes it
  // (working out all 128 of every node costs more than a short text's whole pass), and held as
  // the next node + 1 so that a fresh table's zeros mean "not yet known". Other units walk the maps.
  const ASCII = 128;
  const dense = new Int32Array(nodes.length * ASCII);
  const asciiStep = (state: number, c: number): number => {
    const known = dense[state * ASCII + c];
    if (known !== 0) return known - 1;
    const direct = nodes[state].next.get(c);
    const to = direct !== undefined ? direct : state === 0 ? 0 : asciiStep(nodes[state].fail, c);
    dense[state * ASCII + c] = to + 1;
    return to;
  };
  const step = (state: number, c: number): number => {
    if (c < ASCII) return asciiStep(state, c);
    let s = state;
    for (;;) {
      const to = nodes[s].next.get(c);
      if (to !== undefined) return to;
      if (s === 0) return 0;
      s = nodes[s].fail;
    }
  };

  const forEachHit = (text: string, onHit: (end: number, id: number) => void) => {
    let state = 0;
    for (let i = 0; i < text.length; i += 1) {
      let c = text.charCodeAt(i);
      if (foldAscii && c >= 65 && c <= 90) c += 32;
      state = step(state, c);
      for (let s = nodes[state].out.length > 0 ? state : nodes[state].outLink; s !== -1 && s !== 0; s = nodes[s].outLink)
        for (const id of nodes[s].out) onHit(i + 1, id);
    }
  };

  const coveredSpans = (text: string): Array<[number, number]> => {
    const spans: Array<[number, number]> = [];
    let state = 0;
    for (let i = 0; i < text.length; i += 1) {
      let c = text.charCodeAt(i);
      if (foldAscii && c >= 65 && c <= 90) c += 32;
      state = step(state, c);
      // The longest literal ending here covers every shorter one that ends here.
      const s = nodes[state].out.length > 0 ? state : nodes[state].outLink;
      if (s === -1 || s === 0) continue;
      let start = i + 1 - longest[s];
      // A longer literal can reach back over spans already closed.
      while (spans.length > 0 && start < spans[spans.length - 1][1]) start = Math.min(start, spans.pop()![0]);
      spans.push([start, i + 1]);
    }
    return spans;
  };

  return { forEachHit, coveredSpans };
}
