import { readdirSync, readFileSync } from "node:fs";

/** The most memory that each process of the program, or below it, has held so far, by its kind. */
export function peaksByProcess(pid: number) {
  const peaks: { kind: string; bytes: number }[] = [];
  const visit = (id: number) => {
    try {
      const status = readFileSync(`/proc/${id}/status`, "utf8");
      const type = /--type=(\S+)/.exec(readFileSync(`/proc/${id}/cmdline`, "utf8"))?.[1];
      const kind = type ?? /^Name:\s+(\S+)/m.exec(status)?.[1] ?? "";
      peaks.push({ kind, bytes: Number(/^VmHWM:\s+(\d+)/m.exec(status)?.[1] ?? 0) * 1024 });
      // Each thread lists the children that it started: the export's ffmpeg is started by a
      // worker thread, not the main one.
      for (const task of readdirSync(`/proc/${id}/task`)) visitChildren(id, task);
    } catch {
      // It has just ended.
    }
  };
  const visitChildren = (id: number, task: string) => {
    let children = "";
    try {
      children = readFileSync(`/proc/${id}/task/${task}/children`, "utf8").trim();
    } catch {
      // The thread has just ended.
    }
    for (const child of children ? children.split(" ") : []) visit(Number(child));
  };
  visit(pid);
  return peaks;
}

/** The most memory that the program, or one of its running processes, has held so far. */
export const peakBytes = (pid: number) =>
  Math.max(...peaksByProcess(pid).map(({ bytes }) => bytes));
