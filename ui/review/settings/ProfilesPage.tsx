// The settings dialog's "profiles" page: the built-in and the user's own review
// profiles, the default one, which ones the curtain offers, and their editor.
import { Eye, EyeOff, Pencil, Plus, Star, Trash2, X } from "lucide-react";
import { useState } from "react";
import { useTranslation } from "react-i18next";
import type { ReviewProfile } from "../../settings/aiReviewDefaults";
import { useSettingsStore } from "../../settings/settingsStore";
import { ConfirmDialog } from "../../controls/ConfirmDialog";
import { useModalLayer } from "../../controls/modalLayers";
import { BUILT_IN_PROFILES } from "./profiles";
import { closeOwn } from "../../controls/closeOwn";

type Draft = Pick<ReviewProfile, "name" | "description" | "aiInstructions" | "isEnabled">;

function ProfileCard({ profile, isDefault, onEdit, onDelete }: { profile: ReviewProfile; isDefault: boolean; onEdit: () => void; onDelete?: () => void }) {
  const { t } = useTranslation();
  const store = useSettingsStore.getState();
  return (
    <div className="flex items-center gap-3 rounded border border-border bg-panel px-3 py-2" data-testid={`profile-card-${profile.id}`}>
      <div className="min-w-0 flex-1">
        <div className="flex items-center gap-1.5">
          <span className="font-medium">{profile.name}</span>
          {profile.isBuiltIn && <span className="rounded bg-background px-1.5 text-[10px] text-text-muted">{t("settingsProfiles.builtIn")}</span>}
          {isDefault && (
            <span className="flex items-center gap-0.5 rounded bg-accent/15 px-1.5 text-[10px] text-accent">
              <Star size={10} fill="currentColor" /> {t("settingsProfiles.default")}
            </span>
          )}
          {!profile.isEnabled && <span className="rounded bg-warning/15 px-1.5 text-[10px] text-warning">{t("settingsProfiles.hidden")}</span>}
        </div>
        <div className="truncate text-xs text-text-muted">{profile.description}</div>
      </div>
      <button type="button" className="btn btn-xs btn-ghost" disabled={isDefault} title={isDefault ? t("settingsProfiles.default") : t("settingsProfiles.setAsDefault")} onClick={() => store.setDefaultReviewProfile(profile.id)} data-testid="profile-set-default">
        <Star size={14} fill={isDefault ? "currentColor" : "none"} />
      </button>
      <button type="button" className="btn btn-xs btn-ghost" title={profile.isEnabled ? t("settingsProfiles.hideFromDropdown") : t("settingsProfiles.showInDropdown")} onClick={() => store.updateReviewProfile(profile.id, { isEnabled: !profile.isEnabled })} data-testid="profile-toggle">
        {profile.isEnabled ? <Eye size={14} /> : <EyeOff size={14} />}
      </button>
      <button type="button" className="btn btn-xs btn-ghost" title={t("settingsProfiles.editProfile")} onClick={onEdit} data-testid="profile-edit">
        <Pencil size={14} />
      </button>
      {onDelete && (
        <button type="button" className="btn btn-xs btn-ghost" title={t("settingsProfiles.deleteProfile")} onClick={onDelete} data-testid="profile-delete">
          <Trash2 size={14} />
        </button>
      )}
    </div>
  );
}

function ProfileEditor({ profile, onSave, onClose }: { profile: ReviewProfile | null; onSave: (draft: Draft) => void; onClose: () => void }) {
  const { t } = useTranslation();
  const [draft, setDraft] = useState<Draft>(() =>
    profile ? { name: profile.name, description: profile.description, aiInstructions: profile.aiInstructions, isEnabled: profile.isEnabled } : { name: "", description: "", aiInstructions: "", isEnabled: true },
  );
  const original = profile?.isBuiltIn ? BUILT_IN_PROFILES.find((p) => p.id === profile.id) : undefined;
  const differs = !!original && (draft.name !== original.name || draft.description !== original.description || draft.aiInstructions !== original.aiInstructions);
  const complete = !!draft.name.trim() && !!draft.description.trim() && !!draft.aiInstructions.trim();
  useModalLayer(true, onClose);
  const field = (key: keyof Draft) => (e: { target: { value: string } }) => setDraft({ ...draft, [key]: e.target.value });
  return (
    <div className="fixed inset-0 z-[60] flex items-center justify-center bg-black/60" onMouseDown={(e) => e.target === e.currentTarget && onClose()} data-testid="profile-editor">
      <div className="w-[560px] max-w-[95vw] rounded border border-border bg-panel text-sm shadow-xl">
        <header className="flex items-center border-b border-border px-4 py-2.5">
          <span className="flex-1 font-semibold">{profile ? t("settingsProfiles.editTitle", { name: profile.name }) : t("settingsProfiles.createNewProfile")}</span>
          <button type="button" className="btn btn-xs btn-ghost" onClick={onClose} aria-label={t("settingsProfiles.cancel")}>
            <X size={14} />
          </button>
        </header>
        <div className="space-y-3 p-4">
          <label className="block">
            <span className="mb-1 block text-xs font-medium">{t("settingsProfiles.name")}</span>
            <input className="w-full rounded border border-border bg-background px-2 py-1" value={draft.name} placeholder={t("settingsProfiles.namePlaceholder")} onChange={field("name")} data-testid="profile-name" />
          </label>
          <label className="block">
            <span className="mb-1 block text-xs font-medium">
              {t("settingsProfiles.description")} <span className="font-normal text-text-muted">{t("settingsProfiles.descriptionShownInDropdown")}</span>
            </span>
            <input className="w-full rounded border border-border bg-background px-2 py-1" value={draft.description} placeholder={t("settingsProfiles.descriptionPlaceholder")} onChange={field("description")} data-testid="profile-description" />
          </label>
          <label className="block">
            <span className="mb-1 block text-xs font-medium">
              {t("settingsProfiles.aiInstructions")} <span className="font-normal text-text-muted">{t("settingsProfiles.aiInstructionsSentToAI")}</span>
            </span>
            <textarea className="w-full rounded border border-border bg-background p-2 font-mono text-xs" rows={8} value={draft.aiInstructions} placeholder={t("settingsProfiles.aiInstructionsPlaceholder")} onChange={field("aiInstructions")} data-testid="profile-instructions" />
            <span className="text-[11px] text-text-muted">{t("settingsProfiles.aiInstructionsTip")}</span>
          </label>
          <label className="flex items-center gap-2 text-xs">
            <input type="checkbox" checked={draft.isEnabled} onChange={(e) => setDraft({ ...draft, isEnabled: e.target.checked })} />
            {t("settingsProfiles.showInProfileDropdown")}
          </label>
        </div>
        <footer className="flex items-center gap-2 border-t border-border px-4 py-2.5">
          {differs && original && (
            <button type="button" className="btn btn-sm btn-ghost" onClick={() => setDraft({ ...draft, name: original.name, description: original.description, aiInstructions: original.aiInstructions })} data-testid="profile-reset-original">
              {t("settingsProfiles.resetToOriginal")}
            </button>
          )}
          <span className="flex-1" />
          <button type="button" className="btn btn-sm btn-secondary" onClick={onClose}>
            {t("settingsProfiles.cancel")}
          </button>
          <button
            type="button"
            className="btn btn-sm btn-primary"
            disabled={!complete}
            onClick={() => onSave({ name: draft.name.trim(), description: draft.description.trim(), aiInstructions: draft.aiInstructions.trim(), isEnabled: draft.isEnabled })}
            data-testid="profile-save"
          >
            {profile ? t("settingsProfiles.save") : t("settingsProfiles.create")}
          </button>
        </footer>
      </div>
    </div>
  );
}

export function ProfilesPage() {
  const { t } = useTranslation();
  const profiles = useSettingsStore((s) => s.customReviewProfiles);
  const defaultId = useSettingsStore((s) => s.defaultReviewProfile);
  const [editing, setEditing] = useState<ReviewProfile | "new" | null>(null);
  const [deleting, setDeleting] = useState<ReviewProfile | null>(null);
  const [confirmReset, setConfirmReset] = useState(false);
  const store = useSettingsStore.getState();
  const builtIns = profiles.filter((p) => p.isBuiltIn);
  const own = profiles.filter((p) => !p.isBuiltIn);
  const save = (draft: Draft) => {
    if (editing === "new") store.addReviewProfile({ ...draft, id: "", isBuiltIn: false });
    else if (editing) store.updateReviewProfile(editing.id, draft);
    setEditing(null);
  };
  return (
    <div className="space-y-4 text-sm" data-slot="profiles-settings" data-testid="profiles-settings">
      <div>
        <h3 className="text-base font-semibold">{t("settingsProfiles.title")}</h3>
        <p className="text-xs text-text-muted">{t("settingsProfiles.subtitle")}</p>
      </div>
      <button type="button" className="flex w-full items-center justify-center gap-1.5 rounded border border-dashed border-border py-2 text-text-muted hover:bg-panel-hover" onClick={() => setEditing("new")} data-testid="profile-add">
        <Plus size={14} /> {t("settingsProfiles.addNewProfile")}
      </button>
      <section className="space-y-1.5">
        <div className="text-xs font-medium text-text-muted">{t("settingsProfiles.builtInProfiles")}</div>
        {builtIns.map((p) => (
          <ProfileCard key={p.id} profile={p} isDefault={p.id === defaultId} onEdit={() => setEditing(p)} />
        ))}
      </section>
      {own.length > 0 && (
        <section className="space-y-1.5">
          <div className="text-xs font-medium text-text-muted">{t("settingsProfiles.customProfiles")}</div>
          {own.map((p) => (
            <ProfileCard key={p.id} profile={p} isDefault={p.id === defaultId} onEdit={() => setEditing(p)} onDelete={() => setDeleting(p)} />
          ))}
        </section>
      )}
      <div className="border-t border-border pt-3">
        {confirmReset ? (
          <div className="flex items-center gap-2 text-xs">
            <span className="flex-1 text-warning">{t("settingsProfiles.resetWarning")}</span>
            <button type="button" className="btn btn-xs btn-danger" onClick={() => (store.resetReviewProfiles(), setConfirmReset(false))} data-testid="profiles-confirm-reset">
              {t("settingsProfiles.confirmReset")}
            </button>
            <button type="button" className="btn btn-xs btn-secondary" onClick={() => setConfirmReset(false)}>
              {t("settingsProfiles.cancel")}
            </button>
          </div>
        ) : (
          <button type="button" className="btn btn-xs btn-ghost" onClick={() => setConfirmReset(true)} data-testid="profiles-reset">
            {t("settingsProfiles.resetAllToDefaults")}
          </button>
        )}
      </div>
      {editing && <ProfileEditor profile={editing === "new" ? null : editing} onSave={save} onClose={closeOwn(setEditing, editing)} />}
      <ConfirmDialog
        isOpen={!!deleting}
        onClose={closeOwn(setDeleting, deleting)}
        onConfirm={() => {
          if (deleting) store.deleteReviewProfile(deleting.id);
          setDeleting(null);
        }}
        title={t("settingsProfiles.deleteConfirmTitle")}
        message={t("settingsProfiles.deleteConfirmMessage", { name: deleting?.name ?? "" })}
        variant="danger"
        confirmLabel={t("settingsProfiles.delete")}
      />
    </div>
  );
}
