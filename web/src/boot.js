// The page's script, which the build deflates (in base64, three fifths of
// its size), run as an inline module again: the Content-Security-Policy allows
// it by the hash of its text, as it would in place, so the page gains no
// source of script.
import { inflated } from './packed.js';

inflated('page-script').then((bytes) => {
	const script = document.createElement('script');
	script.type = 'module';
	script.textContent = new TextDecoder().decode(bytes);
	document.body.append(script);
}, (error) => {
	document.getElementById('note').textContent = `nie udalo sie uruchomic strony: ${error}`;
});
