import { useI18n } from "../../../i18n/I18nProvider";
import type { MessageKey } from "../../../i18n/translate";
import { classNames } from "../../common/classNames";

interface TabBarProps<Tab> {
  className: string;
  tabClassName: string;
  tabs: readonly Tab[];
  labelKey: (tab: Tab) => MessageKey;
  open: Tab;
  onOpen: (tab: Tab) => void;
}

export function TabBar<Tab extends string>(props: TabBarProps<Tab>) {
  const { className, tabClassName, tabs, labelKey, open, onOpen } = props;
  const { t } = useI18n();
  return (
    <div className={classNames("tab-bar", className)} role="tablist">
      {tabs.map((tab) => (
        <button
          key={tab}
          role="tab"
          aria-selected={tab === open}
          className={classNames(tabClassName, tab === open && "active")}
          onClick={() => onOpen(tab)}
        >
          {t(labelKey(tab))}
        </button>
      ))}
    </div>
  );
}
