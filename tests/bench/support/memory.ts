import { readdirSync, readFileSync } from "node:fs";

/** The most memory that the program, or one of its running children, has held so far. */
export function peakBytes(pid: number) {
  const peaksKb = readdirSync("/proc")
    .filter((name) => /^\d+$/.test(name))
    .map((name) => {
      try {
        const status = readFileSync(`/proc/${name}/status`, "utf8");
        const isOurs = new RegExp(`^P?Pid:\\s+${pid}$`, "m").test(status);
        return isOurs ? Number(/^VmHWM:\s+(\d+)/m.exec(status)?.[1] ?? 0) : 0;
      } catch {
        return 0; // It has just ended.
      }
    });
  return Math.max(...peaksKb) * 1024;
}
