// One colour of the custom-theme editor: a swatch, a label, a hex field and a
// pop-up picker. Only valid six-digit colours reach `onChange`.
import { Pencil } from "lucide-react";
import { useEffect, useRef, useState } from "react";
import { HexColorPicker, setNonce } from "react-colorful";
import { isValidHexColor } from "../colors";
import { normaliseColorInput } from "./colorText";
import { pageStyleNonce } from "./pageStyleNonce";
import { usePressOutside } from "../../controls/usePressOutside";
import { useTranslation } from "react-i18next";

let nonceGiven = false;
function giveNonce(): void {
  if (nonceGiven) return;
  nonceGiven = true;
  const nonce = pageStyleNonce();
  if (nonce) setNonce(nonce);
}

export interface ColorFieldProps {
  label: string;
  value: string;
  onChange: (color: string) => void;
}

function HexInput({ value, onChange, className }: ColorFieldProps & { className?: string }) {
  const [text, setText] = useState(value);
  useEffect(() => setText(value), [value]);
  return (
    <input
      className={`input w-24 px-2 py-1 font-mono text-xs ${className ?? ""}`}
      maxLength={7}
      value={text}
      spellCheck={false}
      onChange={(event) => {
        const next = normaliseColorInput(event.target.value);
        setText(next);
        if (isValidHexColor(next)) onChange(next);
      }}
      onBlur={() => {
        if (!isValidHexColor(text)) setText(value);
      }}
    />
  );
}

export function ColorField({ label, value, onChange }: ColorFieldProps) {
  const { t } = useTranslation();
  const [open, setOpen] = useState(false);
  const [place, setPlace] = useState({ left: 0, top: 0 });
  const swatch = useRef<HTMLButtonElement>(null);
  const popup = useRef<HTMLDivElement>(null);

  usePressOutside(open, [popup, swatch], () => setOpen(false));

  const toggle = () => {
    giveNonce();
    const box = swatch.current?.getBoundingClientRect();
    if (box) setPlace({ left: box.left + window.scrollX, top: box.bottom + window.scrollY + 4 });
    setOpen((was) => !was);
  };

  return (
    <div className="flex items-center gap-2 py-1">
      <button
        ref={swatch}
        type="button"
        title={t("settingsAppearance.editColor")}
        aria-label={label}
        onClick={toggle}
        className="h-7 w-7 shrink-0 rounded border border-border-strong"
        style={{ backgroundColor: value }}
      />
      <span className="min-w-0 flex-1 truncate text-sm text-text">{label}</span>
      <HexInput label={label} value={value} onChange={onChange} />
      <button type="button" aria-label={label} onClick={toggle} className="rounded p-1 text-text-muted hover:bg-panel-hover">
        <Pencil size={12} />
      </button>
      {open && (
        <div
          ref={popup}
          className="fixed z-[70] rounded-lg border border-border bg-panel p-3 shadow-dropdown"
          style={{ left: place.left, top: place.top }}
        >
          <HexColorPicker color={value} onChange={onChange} style={{ width: 200, height: 150 }} />
          <div className="mt-2 flex items-center gap-2">
            <span className="h-5 w-5 rounded border border-border" style={{ backgroundColor: value }} />
            <HexInput label={label} value={value} onChange={onChange} />
          </div>
        </div>
      )}
    </div>
  );
}
