import type { LocalLibraryItem } from "../model/types";
import { invoke } from "./host";

export const localLibraryLoad = () => invoke<LocalLibraryItem[]>("local_library_load");

/** Only the entries that were not in the library yet. */
export const localLibraryAdd = (paths: string[]) =>
  invoke<LocalLibraryItem[]>("local_library_add", { paths });

/** The entries that remain. */
export const localLibraryRemove = (ids: string[]) =>
  invoke<LocalLibraryItem[]>("local_library_remove", { ids });
