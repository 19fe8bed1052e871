interface IconProps {
  /** SVG path data on a 24 x 24 grid. */
  path: string;
  filled?: boolean;
  className?: string;
}

/** A drawn icon in the current text colour, 1em square unless the stylesheet sizes it. */
export function Icon({ path, filled = false, className }: IconProps) {
  return (
    <svg
      className={className}
      viewBox="0 0 24 24"
      width="1em"
      height="1em"
      fill={filled ? "currentColor" : "none"}
      stroke={filled ? "none" : "currentColor"}
      strokeWidth={2}
      strokeLinecap="round"
      strokeLinejoin="round"
      aria-hidden="true"
    >
      <path d={path} />
    </svg>
  );
}
