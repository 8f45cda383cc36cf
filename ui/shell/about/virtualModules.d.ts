declare module "virtual:open-source-notices" {
  const text: string;
  export default text;
}
