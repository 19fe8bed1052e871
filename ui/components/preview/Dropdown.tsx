import "./dropdown.css";
import { useRef, useState } from "react";
import { useDismiss } from "../../state/useDismiss";
import { useStableCallback } from "../../state/useStableCallback";
import { classNames } from "../common/classNames";

interface DropdownOption {
  label: string;
  value: string | number;
  icon?: string;
}

interface DropdownProps<Option extends DropdownOption> {
  options: readonly Option[];
  value: Option["value"];
  onChange: (value: Option["value"]) => void;
  onHoverOption?: (option: Option | null) => void;
  width?: number;
}

export function Dropdown<Option extends DropdownOption>(props: DropdownProps<Option>) {
  const { options, value, onChange, onHoverOption, width = 100 } = props;
  const [isOpen, setIsOpen] = useState(false);
  const root = useRef<HTMLDivElement>(null);
  const shown = options.find((option) => option.value === value) ?? options[0];

  const close = useStableCallback(() => {
    setIsOpen(false);
    onHoverOption?.(null);
  });
  useDismiss(root, isOpen, close);

  return (
    <div className="player-dropdown" style={{ width }} ref={root}>
      <button
        className="player-dropdown-trigger"
        aria-expanded={isOpen}
        onClick={isOpen ? close : () => setIsOpen(true)}
      >
        {shown?.icon && <span className="dropdown-icon">{shown.icon}</span>}
        <span className="dropdown-content">{shown?.label}</span>
        <span className="dropdown-arrow">v</span>
      </button>
      {isOpen && (
        <div className="player-dropdown-menu">
          {options.map((option) => (
            <button
              key={option.value}
              className={classNames("player-dropdown-item", option.value === value && "selected")}
              onMouseEnter={() => onHoverOption?.(option)}
              onMouseLeave={() => onHoverOption?.(null)}
              onClick={() => {
                onChange(option.value);
                close();
              }}
            >
              <span className="item-icon">{option.icon}</span>
              {option.label}
            </button>
          ))}
        </div>
      )}
    </div>
  );
}
