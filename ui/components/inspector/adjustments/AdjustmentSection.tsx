import type { ReactNode } from "react";
import "./adjustments.css";

interface AdjustmentSectionProps {
  family: "video" | "audio";
  title: string;
  reset?: { label: string; run: () => void };
  children: ReactNode;
}

export function AdjustmentSection({ family, title, reset, children }: AdjustmentSectionProps) {
  return (
    <section className={`${family}-section`}>
      <div className={`${family}-section-header`}>
        <div className={`${family}-section-title`}>{title}</div>
        {reset && (
          <button className={`${family}-reset-btn`} onClick={reset.run}>
            {reset.label}
          </button>
        )}
      </div>
      {children}
    </section>
  );
}

/** The patch that puts some settings back to their defaults. */
export function defaultsOf<Settings>(defaults: Settings, keys: readonly (keyof Settings)[]) {
  const patch: Partial<Settings> = {};
  for (const key of keys) patch[key] = defaults[key];
  return patch;
}
