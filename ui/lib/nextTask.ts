// Lets the page draw and handle input before going on: what follows runs in a task of its own.
export const nextTask = (): Promise<void> => new Promise((resolve) => setTimeout(resolve, 0));
