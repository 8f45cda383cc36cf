// The one pop-up menu of the interface: items with icons, shortcuts,
// separators and one level of submenus. It keeps itself inside the window,
// follows the document's direction and closes on a choice, on a press outside
// it or on Escape. The caller builds the items; the menu runs none itself.
import { ChevronRight } from "lucide-react";
import { useEffect, useLayoutEffect, useRef, useState, type ReactNode } from "react";
import { useModalLayer } from "./modalLayers";
import { clampMenuPosition, isDocumentRtl, placeSubmenuHorizontally } from "./menuPosition";

export interface ContextMenuItem {
  type?: "separator" | "submenu";
  label?: string;
  icon?: ReactNode;
  shortcut?: string;
  disabled?: boolean;
  /** Why a disabled item cannot run, shown under its label. */
  hint?: string;
  danger?: boolean;
  onClick?: () => void;
  items?: ContextMenuItem[];
}

export interface ContextMenuProps {
  items: ContextMenuItem[];
  position: { x: number; y: number };
  onClose: () => void;
}

const panelClass =
  "fixed z-50 rounded-md border border-border bg-panel py-1 shadow-[0_8px_24px_rgba(0,0,0,0.4)]";

function itemClass(item: ContextMenuItem): string {
  const base = "flex w-full items-center gap-2 px-3 py-1.5 text-start text-[13px]";
  if (item.disabled) return `${base} cursor-not-allowed text-text-muted`;
  if (item.danger) return `${base} text-error hover:bg-error/10`;
  return `${base} text-text hover:bg-accent/80`;
}

function Separator() {
  return <div role="separator" className="mx-2 my-1 h-px bg-border" />;
}

function ItemRow({ item, onChoose }: { item: ContextMenuItem; onChoose: (item: ContextMenuItem) => void }) {
  return (
    <button
      type="button"
      role="menuitem"
      className={itemClass(item)}
      disabled={item.disabled}
      title={item.hint}
      onClick={() => onChoose(item)}
    >
      <span className="flex h-4 w-4 shrink-0 items-center justify-center opacity-70">{item.icon}</span>
      {item.hint ? (
        <span className="flex min-w-0 flex-1 flex-col">
          <span className="truncate">{item.label}</span>
          <span className="max-w-72 text-xs whitespace-normal text-text-muted">{item.hint}</span>
        </span>
      ) : (
        <span className="flex-1 truncate">{item.label}</span>
      )}
      {item.shortcut && <span className="ms-4 text-xs text-text-muted">{item.shortcut}</span>}
    </button>
  );
}

function Submenu({
  item,
  row,
  onChoose,
  onPlaced,
}: {
  item: ContextMenuItem;
  row: HTMLElement;
  onChoose: (item: ContextMenuItem) => void;
  onPlaced: (opensLeft: boolean) => void;
}) {
  const ref = useRef<HTMLDivElement>(null);
  const rowBox = row.getBoundingClientRect();
  const [place, setPlace] = useState({ left: rowBox.right, top: rowBox.top });
  useLayoutEffect(() => {
    const box = ref.current?.getBoundingClientRect();
    if (!box) return;
    const rows = row.getBoundingClientRect();
    const rtl = isDocumentRtl();
    const { left, opensLeft } = placeSubmenuHorizontally(rows.left, rows.right, box.width, rtl);
    const { y } = clampMenuPosition(rows.right, rows.top, box.width, box.height, false);
    setPlace({ left, top: y });
    onPlaced(opensLeft);
  }, [row, onPlaced]);
  return (
    <div ref={ref} role="menu" className={`${panelClass} min-w-[180px]`} style={{ left: place.left, top: place.top }}>
      {(item.items ?? []).map((child, index) =>
        child.type === "separator" ? (
          <Separator key={`sep-${index}`} />
        ) : child.type === "submenu" ? null : (
          <ItemRow key={index} item={child} onChoose={onChoose} />
        ),
      )}
    </div>
  );
}

function SubmenuRow({
  item,
  open,
  onOpen,
  onLeave,
  onChoose,
}: {
  item: ContextMenuItem;
  open: boolean;
  onOpen: () => void;
  onLeave: () => void;
  onChoose: (item: ContextMenuItem) => void;
}) {
  const rowRef = useRef<HTMLDivElement>(null);
  const [opensLeft, setOpensLeft] = useState<boolean | null>(null);
  const arrow =
    opensLeft === null
      ? { className: "rtl-mirror opacity-70" }
      : { className: "opacity-70", style: opensLeft ? { transform: "scaleX(-1)" } : undefined };
  return (
    <div ref={rowRef} onMouseEnter={onOpen} onMouseLeave={onLeave}>
      <div
        role="menuitem"
        aria-haspopup="menu"
        aria-expanded={open}
        aria-disabled={item.disabled || undefined}
        className={`${itemClass(item)}${item.disabled ? " opacity-50" : ""}`}
      >
        <span className="flex h-4 w-4 shrink-0 items-center justify-center opacity-70">{item.icon}</span>
        <span className="flex-1 truncate">{item.label}</span>
        <ChevronRight size={14} {...arrow} />
      </div>
      {open && !item.disabled && rowRef.current && (
        <Submenu item={item} row={rowRef.current} onChoose={onChoose} onPlaced={setOpensLeft} />
      )}
    </div>
  );
}

export function ContextMenu({ items, position, onClose }: ContextMenuProps) {
  const ref = useRef<HTMLDivElement>(null);
  const [place, setPlace] = useState({ x: position.x, y: position.y });
  const [openSubmenu, setOpenSubmenu] = useState<number | null>(null);
  const onCloseRef = useRef(onClose);
  onCloseRef.current = onClose;

  useLayoutEffect(() => {
    setPlace({ x: position.x, y: position.y });
    const box = ref.current?.getBoundingClientRect();
    if (!box) return;
    const placed = clampMenuPosition(position.x, position.y, box.width, box.height);
    setPlace({ x: placed.x, y: placed.y });
  }, [position.x, position.y]);

  // Escape closes the menu only, not a dialog under it.
  useModalLayer(true, () => onCloseRef.current());

  useEffect(() => {
    const onPress = (event: MouseEvent) => {
      if (ref.current && !ref.current.contains(event.target as Node)) onCloseRef.current();
    };
    // Installed after the current event, so the press that opened the menu does not close it.
    const timer = window.setTimeout(() => document.addEventListener("mousedown", onPress), 0);
    return () => {
      window.clearTimeout(timer);
      document.removeEventListener("mousedown", onPress);
    };
  }, []);

  const choose = (item: ContextMenuItem) => {
    if (item.disabled || item.type) return;
    item.onClick?.();
    onCloseRef.current();
  };

  return (
    <div
      ref={ref}
      role="menu"
      className={`${panelClass} animate-in min-w-[220px]`}
      style={{ left: place.x, top: place.y }}
      onContextMenu={(event) => event.preventDefault()}
    >
      {items.map((item, index) =>
        item.type === "separator" ? (
          <Separator key={`sep-${index}`} />
        ) : item.type === "submenu" ? (
          <SubmenuRow
            key={index}
            item={item}
            open={openSubmenu === index}
            onOpen={() => setOpenSubmenu(index)}
            onLeave={() => setOpenSubmenu((open) => (open === index ? null : open))}
            onChoose={choose}
          />
        ) : (
          <ItemRow key={index} item={item} onChoose={choose} />
        ),
      )}
    </div>
  );
}
