// The worker that scans and redacts what a review would send, off the page's
// main thread, so the window keeps answering however large the change. Its
// replies send their long texts (a redacted diff) in slices, as the page's
// requests do.
import { answerGateRequest, type GateRequest } from "./gateOperations";
import { SliceChannel } from "./gateSlices";

const channel = new SliceChannel((data) => self.postMessage(data));

self.onmessage = (event: MessageEvent<unknown>) => {
  const received = channel.receive(event.data);
  if (received) void channel.send(answerGateRequest(received.message as GateRequest));
};
