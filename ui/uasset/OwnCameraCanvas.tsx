// A graph canvas that keeps its camera to itself: panning and zooming redraw the canvas
// alone, never the view around it (its change list above all). It opens fitted, and
// opens afresh whenever its owner gives it another key.
import { useState } from "react";
import { GraphCanvas, type GraphCanvasProps } from "./GraphCanvas";
import type { Camera } from "./graphCamera";

export type OwnCameraCanvasProps = Omit<GraphCanvasProps, "camera" | "onCameraChange">;

export function OwnCameraCanvas(props: OwnCameraCanvasProps) {
  const [camera, setCamera] = useState<Camera>();
  return <GraphCanvas {...props} camera={camera} onCameraChange={setCamera} />;
}
