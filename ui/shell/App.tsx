export function App() {
  return (
    <main className="flex h-full items-center justify-center">
      <h1 className="text-2xl">Quorvane</h1>
    </main>
  );
}
