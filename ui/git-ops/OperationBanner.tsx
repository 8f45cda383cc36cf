// Placeholder until the operation banner lands.
export function OperationBanner() {
  return null;
}
