// The author's picture from the avatar service, or the initials when there is none.
import md5 from "blueimp-md5";
import { useState } from "react";
import { hashString } from "../graph/refLabels";
import { escapeBidiControls, withoutBidiControls } from "../../lib/bidiControls";

import { useSettingsStore } from "../../settings/settingsStore";

/**
 * Pictures that failed to load, by service address and e-mail key, for the
 * page's lifetime. Per service: an address the image policy does not allow
 * yet (it is read at start) fails every picture, and must not stand for the
 * service the user goes back to.
 */
const failedKeys = new Map<string, "failed">();

const failureKey = (service: string, key: string) => `${service}\n${key}`;

export function avatarKey(email: string | undefined): string {
  return (email ?? "").trim().toLowerCase();
}

/** The picture's address at the avatar service (`service` ends in "/"); pictures are at avatar/<md5 of the e-mail>. */
export function avatarUrl(service: string, key: string, size: number): string {
  const base = service.endsWith("/") ? service : `${service}/`;
  return `${base}avatar/${md5(key)}?s=${size * 2}&d=404`;
}

export function initials(name: string): string {
  const words = withoutBidiControls(name).trim().split(/\s+/).filter(Boolean);
  if (words.length === 0) return "??";
  if (words.length === 1) return [...words[0]].slice(0, 2).join("").toUpperCase();
  return ([...words[0]][0] + [...words[words.length - 1]][0]).toUpperCase();
}

export interface AvatarProps {
  name: string;
  email?: string;
  size?: number;
  className?: string;
}

/** The picture from the avatar service the settings name. */
export function Avatar(props: AvatarProps) {
  const service = useSettingsStore((s) => s.avatarServiceUrl.trim());
  return <AvatarPicture {...props} service={service} />;
}

/** The picture from `service` ("" for none): for lists, whose rows are given the service once instead of each reading the settings. */
export function AvatarPicture({ name, email, size = 18, className, service }: AvatarProps & { service: string }) {
  const key = avatarKey(email);
  const failure = failureKey(service, key);
  const [failed, setFailed] = useState<string | null>(() => (failedKeys.has(failure) ? failure : null));
  const showPicture = service !== "" && key !== "" && failed !== failure && !failedKeys.has(failure);
  if (showPicture) {
    return (
      <img
        src={avatarUrl(service, key, size)}
        width={size}
        height={size}
        loading="lazy"
        alt={escapeBidiControls(name)}
        title={escapeBidiControls(name)}
        className={`shrink-0 rounded-full ${className ?? ""}`}
        style={{ width: size, height: size }}
        onError={() => {
          failedKeys.set(failure, "failed");
          setFailed(failure);
        }}
      />
    );
  }
  return (
    <span
      title={escapeBidiControls(name)}
      className={`inline-flex shrink-0 items-center justify-center rounded-full font-medium text-white ${className ?? ""}`}
      style={{ width: size, height: size, fontSize: size * 0.45, backgroundColor: `hsl(${hashString(name) % 360}, 55%, 45%)` }}
    >
      {initials(name)}
    </span>
  );
}
