// The style nonce the page document was served with; controls that inject
// style elements at run time need it under the page's style policy.
export function pageStyleNonce(): string | undefined {
  const element = document.querySelector<HTMLStyleElement>("style[nonce]");
  return element?.nonce || element?.getAttribute("nonce") || undefined;
}
