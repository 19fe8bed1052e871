import { useI18n } from "../../../i18n/I18nProvider";
import { Icon } from "../../common/Icon";

const REPLACE_ICON = "M17 2l4 4-4 4M3 11V9a3 3 0 0 1 3-3h15M7 22l-4-4 4-4M21 13v2a3 3 0 0 1-3 3H3";
const SPEAKER_ICON = "M11 5L6 9H2v6h4l5 4z";

const ICONS = {
  flipVertical: "M3 12h18M7 8l5-5 5 5zM7 16l5 5 5-5z",
  flipHorizontal: "M12 3v18M8 7l-5 5 5 5zM16 7l5 5-5 5z",
  rotate: "M20 12a8 8 0 1 1-2.6-5.9L20 8.5M20 3v5.5h-5.5",
  fitCanvas: "M3 4h18v16H3zM8 9h8v6H8z",
  fillCanvas: "M3 9V4h5M16 4h5v5M21 15v5h-5M8 20H3v-5",
  stretch: "M14 4h6v6M10 20H4v-6M20 4L4 20",
  reverseVideo: "M11 6l-8 6 8 6zM21 6l-8 6 8 6z",
  replaceImage: REPLACE_ICON,
  replaceVideo: REPLACE_ICON,
  separateAudio: `${SPEAKER_ICON}M15 12h7M19 9l3 3-3 3`,
  restoreAudio: `${SPEAKER_ICON}M15 9a4 4 0 0 1 0 6M18 6a8 8 0 0 1 0 12`,
};

interface ClipAction {
  name: keyof typeof ICONS;
  run: () => void;
  disabled?: boolean;
}

export function ActionButtons({ actions }: { actions: ClipAction[] }) {
  const { t } = useI18n();
  return (
    <div className="transform-section">
      <div className="transform-label">{t("editor.section.transform")}</div>
      <div className="transform-buttons-grid">
        {actions.map(({ name, run, disabled }, place) => (
          <button
            key={place}
            className="transform-btn"
            title={t(`editor.action.${name}`)}
            disabled={disabled}
            onClick={run}
          >
            <Icon path={ICONS[name]} />
            <span>{t(`editor.action.${name}`)}</span>
          </button>
        ))}
      </div>
    </div>
  );
}
