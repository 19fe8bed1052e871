import { type ChildProcess, execFile, spawn, type SpawnOptions } from "node:child_process";
import { mkdtempSync, readdirSync, readFileSync, realpathSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { setTimeout as sleep } from "node:timers/promises";
import { promisify } from "node:util";

export const PROJECT_ROOT = resolve(import.meta.dirname, "../../..");

/** Long, because it only matters when something is wrong or the machine is very busy. */
export const PATIENCE_MS = 60_000;

/** The first truthy answer of `probe`. A probe that throws is asked again. */
export async function waitFor<T>(
  what: string,
  probe: () => T | Promise<T>,
  timeoutMs = PATIENCE_MS,
): Promise<Exclude<NonNullable<T>, false>> {
  const deadline = Date.now() + timeoutMs;
  for (let pauseMs = 5; ; pauseMs = Math.min(pauseMs * 2, 100)) {
    let cause: unknown;
    try {
      const answer = await probe();
      if (answer) return answer as Exclude<NonNullable<T>, false>;
    } catch (error) {
      cause = error;
    }
    if (Date.now() > deadline) throw new Error(`Timed out waiting for ${what}`, { cause });
    await sleep(pauseMs);
  }
}

/** The program's standard output; rejects with its error output. */
export async function runProgram(program: string, args: string[], env = process.env) {
  const options = { env, encoding: "buffer", maxBuffer: 2 ** 30 } as const;
  return (await promisify(execFile)(program, args, options)).stdout;
}

/** Starts a program that cannot outlive this process, however it ends. */
export const startProgram = (program: string, args: string[], options: SpawnOptions) =>
  spawn("setpriv", ["--pdeathsig", "TERM", program, ...args], options);

export const hasEnded = (child: ChildProcess) =>
  child.exitCode !== null || child.signalCode !== null;

export async function stopProgram(child: ChildProcess, signal: NodeJS.Signals = "SIGTERM") {
  child.kill(signal);
  await waitFor(`${child.spawnargs[3]} to end`, () => hasEnded(child));
}

export const removeFolder = (folder: string) =>
  rmSync(folder, { recursive: true, force: true, maxRetries: 10 });

export const makeTempFolder = () => realpathSync(mkdtempSync(join(tmpdir(), "kivo-e2e-")));

/** The processes below `root`, at any depth, with the words of their command lines. */
export function childProcesses(root: number) {
  const parents = new Map<number, number>();
  const processes: { pid: number; commandLine: string[] }[] = [];
  for (const pid of readdirSync("/proc").map(Number).filter(Number.isInteger)) {
    try {
      // The name in parentheses may hold spaces; the fields after it do not.
      const stat = readFileSync(`/proc/${pid}/stat`, "utf8");
      parents.set(pid, Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]));
      processes.push({
        pid,
        commandLine: readFileSync(`/proc/${pid}/cmdline`, "utf8").split("\0"),
      });
    } catch {
      // It ended while being read.
    }
  }
  const descends = (pid: number | undefined): boolean =>
    pid === root || (pid !== undefined && pid > 1 && descends(parents.get(pid)));
  return processes.filter(({ pid }) => pid !== root && descends(pid));
}
