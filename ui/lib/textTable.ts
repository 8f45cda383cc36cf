// Texts held once each, by number: a long list that names few distinct texts
// (authors, colours) keeps a number per entry instead of a text.

export class TextTable {
  private readonly ids = new Map<string, number>();
  readonly list: string[] = [];

  /** The number of `text`, given it on first sight. */
  id(text: string): number {
    let id = this.ids.get(text);
    if (id === undefined) {
      id = this.list.length;
      this.list.push(text);
      this.ids.set(text, id);
    }
    return id;
  }
}
