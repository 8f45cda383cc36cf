// Views in chunks of their own, so the window's first frame does not wait for
// their code. Every such view is fetched once the window has painted; one asked
// for before that waits for its chunk (its place stays empty meanwhile).
import { lazy, Suspense, type ComponentType, type ReactElement } from "react";
import { afterNextPaint } from "./afterPaint";

export interface LazyView<P> {
  View: ComponentType<P>;
  /** Fetches the chunk (once); resolves when the view can mount. */
  preload: () => Promise<unknown>;
}

const fetchedAfterFirstPaint: LazyView<never>[] = [];

export function lazyView<P>(load: () => Promise<ComponentType<P>>): LazyView<P> {
  let loading: Promise<{ default: ComponentType<P> }> | undefined;
  const preload = () => (loading ??= load().then((component) => ({ default: component })));
  const view = { View: lazy(preload) as unknown as ComponentType<P>, preload };
  fetchedAfterFirstPaint.push(view as LazyView<never>);
  return view;
}

/** Called once the window shows its first frame: every lazy view's chunk is fetched then. */
export function fetchLazyViewsAfterFirstPaint(): Promise<void> {
  return afterNextPaint().then(() => {
    for (const view of fetchedAfterFirstPaint.splice(0)) void view.preload().catch(() => {});
  });
}

/** The view in a suspense boundary of its own, drawing nothing until its code is in. */
export function suspended<P extends object>(view: LazyView<P>): (props: P) => ReactElement {
  const { View } = view;
  return function SuspendedView(props: P) {
    return (
      <Suspense fallback={null}>
        <View {...props} />
      </Suspense>
    );
  };
}
