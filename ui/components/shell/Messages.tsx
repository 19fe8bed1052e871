export const Toast = ({ message }: { message: string }) =>
  message && (
    <div className="app-notification" role="status">
      {message}
    </div>
  );

export const ErrorBanner = ({ text }: { text: string }) =>
  text && (
    <pre className="error-banner" role="alert">
      {text}
    </pre>
  );
