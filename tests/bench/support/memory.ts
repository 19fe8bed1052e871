import { readdirSync, readFileSync } from "node:fs";

/** Ticks of the kernel's processor clock in a second, as /proc counts them. */
const TICKS_PER_SECOND = 100;

const readOr = (path: string, otherwise = "") => {
  try {
    return readFileSync(path, "utf8");
  } catch {
    // It has just ended.
    return otherwise;
  }
};

/** A process and all those below it. */
export function processTree(pid: number) {
  const tree: number[] = [];
  const visit = (id: number) => {
    tree.push(id);
    let tasks: string[] = [];
    try {
      tasks = readdirSync(`/proc/${id}/task`);
    } catch {
      return;
    }
    // Each thread lists the children that it started: the export's ffmpeg is started by a worker
    // thread, not the main one.
    for (const task of tasks) {
      const children = readOr(`/proc/${id}/task/${task}/children`).trim();
      for (const child of children ? children.split(" ") : []) visit(Number(child));
    }
  };
  visit(pid);
  return tree;
}

/** The most memory that each process of the program, or below it, has held so far, by its kind. */
export function peaksByProcess(pid: number) {
  return processTree(pid).map((id) => {
    const status = readOr(`/proc/${id}/status`);
    const type = /--type=(\S+)/.exec(readOr(`/proc/${id}/cmdline`))?.[1];
    const kind = type ?? /^Name:\s+(\S+)/m.exec(status)?.[1] ?? "";
    return { kind, bytes: Number(/^VmHWM:\s+(\d+)/m.exec(status)?.[1] ?? 0) * 1024 };
  });
}

/** The most memory that the program, or one of its running processes, has held so far. */
export const peakBytes = (pid: number) =>
  Math.max(...peaksByProcess(pid).map(({ bytes }) => bytes));

/**
 * The memory that a process and those below it hold now: each page shared by several processes
 * counted once, in shares, so that the program's processes add up to what it costs the machine.
 */
export const treeBytes = (pid: number) =>
  processTree(pid).reduce((sum, id) => {
    const pss = /^Pss:\s+(\d+)/m.exec(readOr(`/proc/${id}/smaps_rollup`))?.[1];
    return sum + Number(pss ?? 0) * 1024;
  }, 0);

/** Processor seconds that a process has spent, with those of its children that it has waited for. */
function ownSeconds(id: number) {
  // The name in brackets may hold blanks; the figures follow it.
  const fields = readOr(`/proc/${id}/stat`).split(") ")[1]?.split(" ") ?? [];
  // utime, stime, cutime and cstime are fields 14 to 17, counted from the pid.
  const ticks = fields.slice(11, 15).reduce((sum, field) => sum + Number(field), 0);
  return ticks / TICKS_PER_SECOND;
}

/**
 * Processor seconds that a process and those below it have spent so far. A child that has ended
 * counts in its parent's figure once the parent has waited for it, so the difference of two
 * readings is what the tree spent between them.
 */
export const treeSeconds = (pid: number) =>
  processTree(pid).reduce((sum, id) => sum + ownSeconds(id), 0);

/** Processor seconds of this process's children that it has waited for. */
export const waitedChildrenSeconds = () => {
  const fields = readOr("/proc/self/stat").split(") ")[1]?.split(" ") ?? [];
  return (Number(fields[13]) + Number(fields[14])) / TICKS_PER_SECOND;
};

/** Samples a process tree's memory until stopped: its largest sum, and its processor seconds. */
export function watchTree(pid: number, everyMs = 50) {
  const startSeconds = treeSeconds(pid);
  let peak = treeBytes(pid);
  const timer = setInterval(() => (peak = Math.max(peak, treeBytes(pid))), everyMs);
  return {
    sample: () => (peak = Math.max(peak, treeBytes(pid))),
    stop() {
      clearInterval(timer);
      peak = Math.max(peak, treeBytes(pid));
      return { peak, cpuSeconds: treeSeconds(pid) - startSeconds };
    },
  };
}
