// A drag handle between two panes: reports the pointer's movement in small
// deltas while pressed; a double-click resets.
import { useRef, useState } from "react";

export interface SplitterProps {
  direction: "horizontal" | "vertical";
  onResize: (delta: number) => void;
  onReset?: () => void;
  className?: string;
}

export function Splitter({ direction, onResize, onReset, className }: SplitterProps) {
  const [dragging, setDragging] = useState(false);
  const resize = useRef(onResize);
  resize.current = onResize;
  const horizontal = direction === "horizontal";

  const start = (e: React.MouseEvent) => {
    e.preventDefault();
    let last = horizontal ? e.clientX : e.clientY;
    const cursor = horizontal ? "col-resize" : "row-resize";
    const body = document.body.style;
    const saved = { cursor: body.cursor, userSelect: body.userSelect };
    body.cursor = cursor;
    body.userSelect = "none";
    setDragging(true);
    const move = (m: MouseEvent) => {
      const now = horizontal ? m.clientX : m.clientY;
      const delta = now - last;
      if (delta !== 0) {
        resize.current(delta);
        last = now;
      }
    };
    const up = () => {
      window.removeEventListener("mousemove", move);
      window.removeEventListener("mouseup", up);
      body.cursor = saved.cursor;
      body.userSelect = saved.userSelect;
      setDragging(false);
    };
    window.addEventListener("mousemove", move);
    window.addEventListener("mouseup", up);
  };

  const shape = horizontal ? "w-1 -mx-0.5 cursor-col-resize self-stretch" : "h-1 -my-0.5 cursor-row-resize";
  return (
    <div
      role="separator"
      aria-orientation={horizontal ? "vertical" : "horizontal"}
      className={`${shape} z-10 shrink-0 transition-colors ${dragging ? "bg-accent" : "bg-transparent hover:bg-accent/50"} ${className ?? ""}`}
      onMouseDown={start}
      onDoubleClick={() => onReset?.()}
      data-slot="splitter"
    />
  );
}
