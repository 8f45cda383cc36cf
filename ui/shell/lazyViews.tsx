// Views the main window does not show at start, each in a chunk of its own
// (fetched once the window has painted, see lib/lazyView).
import { useEffect, useState } from "react";
import { afterNextPaint } from "../lib/afterPaint";
import { lazyView, suspended } from "../lib/lazyView";
import type { ReviewCurtainProps } from "../review/curtain/ReviewCurtain";
import type { SettingsModalProps } from "../settings/dialog/SettingsModal";

const settings = lazyView<SettingsModalProps>(() =>
  import("../settings/dialog/SettingsModal").then((m) => m.SettingsModal),
);
const curtain = lazyView<ReviewCurtainProps>(() => import("../review/curtain/ReviewCurtain").then((m) => m.ReviewCurtain));
const SuspendedSettings = suspended(settings);
const SuspendedCurtain = suspended(curtain);

export function SettingsModal(props: SettingsModalProps) {
  if (!props.isOpen) return null;
  return <SuspendedSettings {...props} />;
}

/** The curtain stays mounted while closed (it slides in), once its code is in. */
export function ReviewCurtain(props: ReviewCurtainProps) {
  const [loaded, setLoaded] = useState(false);
  useEffect(() => {
    let live = true;
    void afterNextPaint()
      .then(curtain.preload)
      .then(
        () => live && setLoaded(true),
        () => {},
      );
    return () => {
      live = false;
    };
  }, []);
  if (!loaded && !props.isOpen) return null;
  return <SuspendedCurtain {...props} />;
}
