// The page's wrappers of the credential-store commands the settings need.
import { invoke } from "../lib/invoke";

/** Stores a provider's key in the OS credential store; rejects with the command's message. */
export const setApiKey = (provider: string, key: string) => invoke<null>("set_api_key", { provider, key });

/** The credential-store provider id of a custom provider. */
export const customProviderKeyId = (id: string) => `custom:${id}`;
