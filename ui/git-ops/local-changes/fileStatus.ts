// Status letters and their fixed colours in the working-tree lists (the same in every theme).

export const STATUS_LETTERS: Readonly<Record<string, string>> = {
  modified: "M",
  added: "A",
  deleted: "D",
  renamed: "R",
  copied: "C",
  untracked: "U",
  conflicted: "!",
};

export const STATUS_COLOR_CLASSES: Readonly<Record<string, string>> = {
  modified: "text-[#E2C08D]",
  added: "text-[#73C991]",
  deleted: "text-[#F14C4C]",
  renamed: "text-[#3794FF]",
  copied: "text-[#3794FF]",
  untracked: "text-[#848484]",
  conflicted: "text-[#F14C4C]",
};

export const statusLetter = (status: string) => STATUS_LETTERS[status] ?? "?";
export const statusColorClass = (status: string) => STATUS_COLOR_CLASSES[status] ?? "text-text-muted";
