import "./styles/theme.css";
import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import { App } from "./App";
import { I18nProvider } from "./i18n/I18nProvider";

const root = document.getElementById("root");
if (!root) throw new Error("The page has no root element");

// After a crash the web view may bring the page up without the shell's script, and so without
// `window.kivo`; the shell then loads it again. Until then there is nothing to run.
if ("kivo" in window) {
  createRoot(root).render(
    <StrictMode>
      <I18nProvider>
        <App />
      </I18nProvider>
    </StrictMode>,
  );
}
