// Views the main window does not show at start, each in a chunk of its own so
// the page's first frame does not wait for their code. Each chunk is fetched
// once the window has painted; a view asked for before that waits for it.
import { lazy, Suspense, useEffect, useState, type ComponentType } from "react";
import type { ReviewCurtainProps } from "../review/ReviewCurtain";
import type { SettingsModalProps } from "../settings/dialog/SettingsModal";

interface LazyView<P> {
  View: ComponentType<P>;
  preload: () => Promise<unknown>;
}

function lazyView<P>(load: () => Promise<ComponentType<P>>): LazyView<P> {
  let loading: Promise<{ default: ComponentType<P> }> | undefined;
  const preload = () => (loading ??= load().then((component) => ({ default: component })));
  return { View: lazy(preload) as unknown as ComponentType<P>, preload };
}

const settings = lazyView<SettingsModalProps>(() =>
  import("../settings/dialog/SettingsModal").then((m) => m.SettingsModal),
);
const curtain = lazyView<ReviewCurtainProps>(() => import("../review/ReviewCurtain").then((m) => m.ReviewCurtain));

/** Runs `work` once the current frame has been painted; returns a cancel. */
function afterPaint(work: () => void): () => void {
  let timer: ReturnType<typeof setTimeout> | undefined;
  const frame = requestAnimationFrame(() => {
    timer = setTimeout(work, 0);
  });
  return () => {
    cancelAnimationFrame(frame);
    if (timer !== undefined) clearTimeout(timer);
  };
}

/** True once the view's code is in (fetched after the first paint), so it can mount. */
function useLoadedAfterPaint(view: LazyView<never>): boolean {
  const [loaded, setLoaded] = useState(false);
  useEffect(() => {
    let live = true;
    const cancel = afterPaint(() => {
      void settings.preload().catch(() => {});
      view.preload().then(
        () => live && setLoaded(true),
        () => {},
      );
    });
    return () => {
      live = false;
      cancel();
    };
  }, [view]);
  return loaded;
}

export function SettingsModal(props: SettingsModalProps) {
  if (!props.isOpen) return null;
  return (
    <Suspense fallback={null}>
      <settings.View {...props} />
    </Suspense>
  );
}

/** The curtain stays mounted while closed (it slides in), once its code is in. */
export function ReviewCurtain(props: ReviewCurtainProps) {
  const loaded = useLoadedAfterPaint(curtain as LazyView<never>);
  if (!loaded && !props.isOpen) return null;
  return (
    <Suspense fallback={null}>
      <curtain.View {...props} />
    </Suspense>
  );
}
