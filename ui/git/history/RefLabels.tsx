// The ref labels of a history row. Labels that do not fit the room given to
// them are not cut off unseen: the last shown is a "+N" pill whose tooltip
// names the rest.
import { stripRefPrefix } from "../graph/refLabels";
import { fittingRefLabels } from "./refLabelFit";
import { RefLabel } from "./RefLabel";

/** The share of the row the labels may take. */
export const REF_LABELS_SHARE = 0.45;
const LABELS_WIDTH = { maxWidth: `${REF_LABELS_SHARE * 100}%` } as const;

/** `room`: the pixels the labels may take. */
export function RefLabels({ labels, color, room }: { labels: string[]; color?: string; room: number }) {
  const fit = fittingRefLabels(labels, room);
  const shown = labels.slice(0, fit);
  const rest = labels.slice(fit);
  return (
    <span className="flex min-w-0 shrink-0 gap-1 overflow-hidden" style={LABELS_WIDTH} data-ref-labels>
      {shown.map((label) => (
        <RefLabel key={label} label={label} color={color} />
      ))}
      {rest.length > 0 && (
        <span
          className="inline-flex shrink-0 items-center rounded bg-panel px-1.5 py-px text-[10px] font-semibold leading-4 text-text"
          title={rest.map(stripRefPrefix).join("\n")}
          data-more-refs={rest.length}
        >
          {`+${rest.length}`}
        </span>
      )}
    </span>
  );
}
