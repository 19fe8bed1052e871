import "./modal.css";
import type { ComponentProps, ReactNode } from "react";
import { useModalDialog } from "../../state/openDialogs";
import { classNames } from "./classNames";

interface ModalProps {
  /** The dialog's accessible name. */
  label: string;
  /** A further class for the card. */
  className?: string;
  /** For a card that keeps changing: without a GPU the blur behind it is redone at great cost. */
  unblurred?: boolean;
  onBackdropPress?: () => void;
  children: ReactNode;
}

/** The frame of every modal dialog: a cover over the window with a card in its middle. */
export function Modal({ label, className, unblurred, onBackdropPress, children }: ModalProps) {
  useModalDialog();
  return (
    <div
      className={classNames("app-modal-overlay", unblurred && "unblurred")}
      onMouseDown={(event) => event.target === event.currentTarget && onBackdropPress?.()}
    >
      <div
        className={classNames("app-modal-card", className)}
        role="dialog"
        aria-modal="true"
        aria-label={label}
      >
        {children}
      </div>
    </div>
  );
}

export function ModalHeader({ title, subtitle }: { title: string; subtitle?: string }) {
  return (
    <div className="app-modal-header">
      <div className="app-modal-title">{title}</div>
      {subtitle && <div className="app-modal-subtitle">{subtitle}</div>}
    </div>
  );
}

type ModalButtonProps = ComponentProps<"button"> & { variant?: "primary" | "secondary" | "danger" };

export function ModalButton({ variant = "secondary", className, ...props }: ModalButtonProps) {
  return (
    <button type="button" className={classNames("app-modal-btn", variant, className)} {...props} />
  );
}
