// The worker that scans and redacts what a review would send, off the page's
// main thread, so the window keeps answering however large the change.
import { answerGateRequest, type GateRequest } from "./gateOperations";
import { isGateSlice, SliceJoiner, type GateSlice } from "./gateSlices";

const slices = new SliceJoiner();

self.onmessage = (event: MessageEvent<GateRequest | GateSlice>) => {
  const data = event.data;
  if (isGateSlice(data)) {
    slices.add(data);
    return;
  }
  self.postMessage(answerGateRequest({ ...data, args: slices.restore(data.args) }));
};
