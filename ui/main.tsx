import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import { textsReady } from "./i18n";
import "./review/secret-gate/workerSecretScanner";
import { applyEarlyTheme } from "./settings/themeApplier";
import { App } from "./shell/App";
import "./styles.css";

// The stored appearance goes on before the first render, so the window never
// flashes the defaults' colours when another theme was chosen.
applyEarlyTheme();

// A stored language other than English has its table fetched first, so the
// first frame already shows it.
void textsReady.then(() =>
  createRoot(document.getElementById("root")!).render(
    <StrictMode>
      <App />
    </StrictMode>,
  ),
);
