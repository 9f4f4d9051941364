// The bytes of an element of the page that the build wrote deflated, in
// base64.
export async function inflated(id) {
	const text = document.getElementById(id).textContent.trim();
	const packed = Uint8Array.from(atob(text), (c) => c.charCodeAt(0));
	const stream = new Blob([packed]).stream().pipeThrough(new DecompressionStream('deflate'));
	return new Response(stream).arrayBuffer();
}
