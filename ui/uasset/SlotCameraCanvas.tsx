// A graph canvas of the asset window whose camera is held in the window's cameras, not in the
// window: panning it draws this canvas (and the columns that share its camera) alone.
import { forwardRef } from "react";
import { GraphCanvas, type GraphCanvasHandle, type GraphCanvasProps } from "./GraphCanvas";
import { type CameraSlot, useSlotCamera, type WindowCameras } from "./windowCameras";

export type SlotCameraCanvasProps = Omit<GraphCanvasProps, "camera" | "onCameraChange"> & { cameras: WindowCameras; slot: CameraSlot };

export const SlotCameraCanvas = forwardRef<GraphCanvasHandle, SlotCameraCanvasProps>(function SlotCameraCanvas({ cameras, slot, ...props }, ref) {
  const [camera, setCamera] = useSlotCamera(cameras, slot);
  return <GraphCanvas ref={ref} {...props} camera={camera} onCameraChange={setCamera} />;
});
