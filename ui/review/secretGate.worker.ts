// The worker that scans and redacts what a review would send, off the page's
// main thread, so the window keeps answering however large the change.
import { answerGateRequest, type GateRequest } from "./gateOperations";

self.onmessage = (event: MessageEvent<GateRequest>) => {
  self.postMessage(answerGateRequest(event.data));
};
