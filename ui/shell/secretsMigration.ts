// Moves AI provider keys out of the settings store into the OS credential
// store, once. A key that cannot be moved stays in the settings file and the
// next start tries every key again.
import { useSettingsStore } from "../settings/settingsStore";
import { customProviderKeyId, setApiKey } from "../ai/apiKeys";

interface KeySlot {
  providerId: string;
  label: string;
  /** The key as the store holds it right now. */
  read(): string | undefined;
}

function slots(): KeySlot[] {
  const { aiProviders, customProviders } = useSettingsStore.getState();
  const builtIn = aiProviders.map((entry) => ({
    providerId: entry.provider,
    label: `provider "${entry.provider}"`,
    read: () => useSettingsStore.getState().aiProviders.find((p) => p.provider === entry.provider)?.apiKey,
  }));
  const custom = customProviders.map((record) => ({
    providerId: customProviderKeyId(record.id),
    label: `custom provider "${String(record.name ?? "")}"`,
    read: () => useSettingsStore.getState().customProviders.find((p) => p.id === record.id)?.apiKey,
  }));
  return [...builtIn, ...custom];
}

/** Stores one key; a key changed while it was being stored is stored again in its new form. */
async function moveKey(slot: KeySlot): Promise<boolean> {
  const key = slot.read();
  if (!key || key.trim() === "") return true;
  try {
    await setApiKey(slot.providerId, key);
    const now = slot.read();
    if (now && now !== key) await setApiKey(slot.providerId, now);
    return true;
  } catch (failure) {
    console.error(`Keychain migration failed for ${slot.label} — keeping local copy, will retry next launch`, failure);
    return false;
  }
}

export async function migrateSecretsToKeychain(): Promise<void> {
  if (useSettingsStore.getState().secretsMigrated) return;
  let succeeded = true;
  for (const slot of slots()) {
    if (!(await moveKey(slot))) succeeded = false;
  }
  const store = useSettingsStore.getState();
  if (succeeded) {
    store.setSecretsMigrated(true);
    store.setSecretsMigrationFailed(false);
  } else {
    store.setSecretsMigrationFailed(true);
  }
}
