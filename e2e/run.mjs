// End-to-end suite runner; the real-window tests arrive with the window itself.
console.log("e2e: no end-to-end tests yet");
