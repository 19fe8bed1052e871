import "./works.css";
import { useState } from "react";
import { filePathToAssetUrl } from "../../bridge/host";
import { useI18n } from "../../i18n/I18nProvider";
import { toLanguageTag } from "../../i18n/locale";
import { formatDateTime, formatProjectDuration } from "../../model/timecode";
import type { WorkItem } from "../../model/types";
import { classNames } from "../common/classNames";

export interface WorkRowActions {
  onOpenWork: (work: WorkItem) => void;
  onCopyWork: (work: WorkItem) => void;
  onRevealWork: (work: WorkItem) => void;
  onDeleteWork: (work: WorkItem) => void;
}

interface WorksListProps extends WorkRowActions {
  workItems: WorkItem[];
  currentProjectId: string | undefined;
}

export function WorksList({ workItems, currentProjectId, ...actions }: WorksListProps) {
  const { t } = useI18n();
  return (
    <div className="works-list">
      {workItems.length === 0 && <div className="works-empty">{t("asset.works.empty")}</div>}
      {workItems.map((work) => (
        <WorkRow
          key={work.project_id}
          work={work}
          isOpen={work.project_id === currentProjectId}
          {...actions}
        />
      ))}
    </div>
  );
}

function WorkRow({
  work,
  isOpen,
  onOpenWork,
  onCopyWork,
  onRevealWork,
  onDeleteWork,
}: WorkRowActions & { work: WorkItem; isOpen: boolean }) {
  const { t, locale } = useI18n();
  return (
    <div
      className={classNames("work-row", work.missing && "missing")}
      onDoubleClick={() => onOpenWork(work)}
    >
      <div className="work-cover-wrap">
        <WorkCover work={work} />
        {isOpen && <div className="work-status-badge">{t("asset.works.active")}</div>}
      </div>
      <div className="work-info">
        <div className="work-title" title={work.name}>
          {work.name}
        </div>
        <div className="work-meta">{formatDateTime(work.updated_at_ms, toLanguageTag(locale))}</div>
        <div className="work-meta">{formatProjectDuration(work.duration_ms)}</div>
        {work.missing && <div className="work-missing-text">{t("asset.works.missing")}</div>}
      </div>
      <div className="work-actions" onDoubleClick={(event) => event.stopPropagation()}>
        <button
          className="work-action-btn"
          disabled={work.missing}
          onClick={() => onOpenWork(work)}
        >
          {t("common.edit")}
        </button>
        <button
          className="work-action-btn"
          disabled={work.missing}
          onClick={() => onCopyWork(work)}
        >
          {t("common.copy")}
        </button>
        <button className="work-action-btn" onClick={() => onRevealWork(work)}>
          {t("common.locate")}
        </button>
        <button className="work-action-btn danger" onClick={() => onDeleteWork(work)}>
          {t("common.delete")}
        </button>
      </div>
    </div>
  );
}

function WorkCover({ work }: { work: WorkItem }) {
  const { t } = useI18n();
  const [brokenUrl, setBrokenUrl] = useState("");
  // Every save writes the same file; the query keeps the web view from showing the old picture.
  const url = work.cover_path && `${filePathToAssetUrl(work.cover_path)}?${work.updated_at_ms}`;
  if (!url || url === brokenUrl) {
    return <div className="work-cover-placeholder">{t("asset.tabs.work")}</div>;
  }
  return (
    <img
      className="work-cover"
      src={url}
      alt={work.name}
      loading="lazy"
      draggable={false}
      onError={() => setBrokenUrl(url)}
    />
  );
}
