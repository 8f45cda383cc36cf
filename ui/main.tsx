import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import "./i18n";
import "./secrets/registerScanner";
import { applyEarlyTheme } from "./settings/themeApplier";
import { App } from "./shell/App";
import "./styles.css";

// The stored appearance goes on before the first render, so the window never
// flashes the defaults' colours when another theme was chosen.
applyEarlyTheme();

createRoot(document.getElementById("root")!).render(
  <StrictMode>
    <App />
  </StrictMode>,
);
