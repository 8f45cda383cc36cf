// A fault while drawing one view (a value it did not expect, a bug) shows a
// short message with a way to try again in that view's place; the rest of the
// window keeps working.
import { AlertTriangle, RotateCcw } from "lucide-react";
import { Component, type CSSProperties, type ErrorInfo, type ReactNode } from "react";
import { useTranslation } from "react-i18next";

interface ViewBoundaryProps {
  /** Names the view in the message's test id and the developer console. */
  name: string;
  children: ReactNode;
  /** Extra classes for the message's box, to fit the view's place. */
  className?: string;
  style?: CSSProperties;
  /** While set, a failure draws nothing (a view that is mounted but closed). */
  hidden?: boolean;
}

interface ViewBoundaryState {
  failure: Error | null;
}

interface ViewFailureProps {
  name: string;
  failure: Error;
  onRetry: () => void;
  className?: string;
  style?: CSSProperties;
}

function ViewFailure({ name, failure, onRetry, className, style }: ViewFailureProps) {
  const { t } = useTranslation();
  return (
    <div
      role="alert"
      className={`flex min-h-0 min-w-0 flex-col items-center justify-center gap-2 p-4 text-center text-xs ${style?.width === undefined ? "flex-1" : ""} ${className ?? ""}`}
      style={style}
      data-testid={`view-failed-${name}`}
    >
      <AlertTriangle size={20} className="text-error" />
      <p className="font-medium text-text">{t("errors.viewFailed")}</p>
      <p className="max-w-full break-words font-mono text-text-muted">{failure.message || String(failure)}</p>
      <button type="button" className="btn btn-sm btn-secondary" onClick={onRetry} data-testid="view-retry">
        <RotateCcw size={12} /> {t("errors.retry")}
      </button>
    </div>
  );
}

export class ViewBoundary extends Component<ViewBoundaryProps, ViewBoundaryState> {
  state: ViewBoundaryState = { failure: null };

  static getDerivedStateFromError(failure: unknown): ViewBoundaryState {
    return { failure: failure instanceof Error ? failure : new Error(String(failure)) };
  }

  componentDidCatch(failure: unknown, info: ErrorInfo): void {
    console.error(`The ${this.props.name} view failed:`, failure, info.componentStack);
  }

  render(): ReactNode {
    const { failure } = this.state;
    if (!failure) return this.props.children;
    if (this.props.hidden) return null;
    return (
      <ViewFailure
        name={this.props.name}
        failure={failure}
        className={this.props.className}
        style={this.props.style}
        onRetry={() => this.setState({ failure: null })}
      />
    );
  }
}
